// The four operations on the settings file "Vatro.vt".
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_store.h"
#include "settings/ini_text.h"

namespace vatro {

// The settings file in a folder whose path ends with its separator.
std::string SettingsFileName(const std::string& directory);

// A write the system refused. The message names the path and has no final full stop;
// the standard error report adds it.
class SettingsError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// One access to the file: construct, do the reads and writes in order, let it go.
// The file is read once, at the first read or write of the access, and each write reaches
// the file before it returns; nothing outlives the access, so the next one (the bar's or
// the options dialog's) sees every write of this one.
class SettingsFile {
public:
    SettingsFile(platform::FileStore& store, std::string path);

    // The stored integer, or defaultValue when the file, the section or the key is
    // absent or the value is not a 32-bit integer.
    int ReadIntSetting(std::string_view section, std::string_view key, int defaultValue);
    // Any nonzero integer is on.
    bool ReadFlagSetting(std::string_view section, std::string_view key, bool defaultValue);
    // Creates the file, the section and the key as needed; a file that already holds the
    // value is left untouched. Throws SettingsError when the file cannot be replaced, or
    // when it exists but cannot be read: content this program never saw is not overwritten.
    void WriteIntSetting(std::string_view section, std::string_view key, int value);
    // Stored as "1" or "0".
    void WriteFlagSetting(std::string_view section, std::string_view key, bool value);

private:
    void writeValue(std::string_view section, std::string_view key, std::string_view value);
    // The file's text as this access knows it: read at the first use, then what it wrote.
    const std::optional<std::string>& text();
    // The values of that text, for the reads.
    const ini::Index& index();

    platform::FileStore& store_;
    std::string path_;
    bool read_ = false;
    std::optional<std::string> text_;
    std::optional<ini::Index> index_;
};

// Called before every write attempt, refused ones too, with the section and key as the
// caller spelled them and the value text. Empty by default; the scenario runner logs
// writes through it.
using SettingsWriteObserver =
    std::function<void(std::string_view section, std::string_view key, std::string_view value)>;
void SetSettingsWriteObserver(SettingsWriteObserver observer);

}  // namespace vatro
