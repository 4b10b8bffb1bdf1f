/*
 * Reads and writes single values of an INI text through a FileStore. Reads go through an index
 * built from the held text, while writes make a new text, replace the whole file and only then
 * update what is held. The text and its index must change together, or later reads would return
 * old values.
 */
#include "settings/settings_file.h"

#include <optional>
#include <utility>

#include "settings/ini_text.h"
#include "settings/int_text.h"

namespace vatro {
namespace {

// A local static is built at its first use, so an observer can be set even during static
// initialization. All SettingsFile objects share it.
SettingsWriteObserver& WriteObserver() {
    static SettingsWriteObserver observer;
    return observer;
}

}  // namespace

std::string SettingsFileName(const std::string& directory) {
    return directory + "Vatro.vt";
}

void SetSettingsWriteObserver(SettingsWriteObserver observer) {
    WriteObserver() = std::move(observer);
}

SettingsFile::SettingsFile(platform::FileStore& store, std::string path)
    : store_(store), path_(std::move(path)) {}

int SettingsFile::ReadIntSetting(std::string_view section, std::string_view key,
                                 int defaultValue) {
    const std::optional<std::string>& text = this->text();
    if (!text) {
        return defaultValue;
    }
    std::optional<std::string> value = index().find(section, key);
    if (!value) {
        return defaultValue;
    }
    // Text such as "12x" is not an integer and gives the default.
    return ParseSettingInt(*value).value_or(defaultValue);
}

// The default travels as 1 or 0 and comes back unchanged; a stored "2" reads as true.
bool SettingsFile::ReadFlagSetting(std::string_view section, std::string_view key,
                                   bool defaultValue) {
    return ReadIntSetting(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsFile::WriteIntSetting(std::string_view section, std::string_view key, int value) {
    writeValue(section, key, std::to_string(value));
}

void SettingsFile::WriteFlagSetting(std::string_view section, std::string_view key, bool value) {
    writeValue(section, key, value ? "1" : "0");
}

void SettingsFile::writeValue(std::string_view section, std::string_view key,
                              std::string_view value) {
    // A copy, so an observer that replaces itself does not destroy the running call.
    if (SettingsWriteObserver observer = WriteObserver()) {
        observer(section, key, value);
    }
    const std::optional<std::string>& text = this->text();
    if (!text && store_.fileExists(path_)) {
        throw SettingsError("Unable to write to " + path_);
    }
    std::string updated = ini::WithValue(text.value_or(std::string()), section, key, value);
    // The file already holds these bytes (the exit write of a bar that did not move):
    // rewriting and syncing them would cost the end of every run and change nothing.
    if (text && updated == *text) {
        return;
    }
    if (!store_.replaceFile(path_, updated)) {
        throw SettingsError("Unable to write to " + path_);
    }
    // Reached only after a successful replace, so a refused write leaves the old text and index in
    // step.
    text_ = std::move(updated);
    index_.reset();
}

// Built at the first read that needs it; an access that only writes never pays for it.
const ini::Index& SettingsFile::index() {
    if (!index_) index_.emplace(text().value_or(std::string()));
    return *index_;
}

// read_ is kept apart from text_ so that a file that could not be read is not tried again at each
// call.
const std::optional<std::string>& SettingsFile::text() {
    if (!read_) {
        text_ = store_.readFile(path_);
        read_ = true;
    }
    return text_;
}

}  // namespace vatro
