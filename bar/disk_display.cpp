#include <cstdint>
#include <string>

#include "bar/disk_figures.h"
#include "bar/viiva.h"
#include "ui/application.h"
#include "ui/gauge.h"
#include "ui/label.h"

namespace vatro {

// Its figures may show a tick later: the answer rides on the clock's next wake.
void TLomake::Ajastin2Timer() { UpdateDiskDisplay(platform::AnswerWait::NextWake); }

void TLomake::UpdateDiskDisplay(platform::AnswerWait wait) {
    // A drive slow to answer leaves the bar as it is; its answer finishes the refresh.
    if (auto space = DiskQuery_.ask(application().platform(), Settings.HD, wait)) ShowDiskSpace(Settings.HD, *space);
}

void TLomake::DriveSpaceAnswered(int drive, const platform::DriveSpace& space) {
    const bool silenceFailed = DiskQuery_.answered(drive);
    // An answer for a drive the bar no longer shows is of no use.
    if (drive != Settings.HD) return;
    // Every refresh that found the drive silent has failed already, each with its report;
    // the late news that it cannot be read changes nothing on the bar and fails no more.
    if (silenceFailed && BytesToMegabytes(space.totalBytes) == 0) return;
    ShowDiskSpace(drive, space);
}

void TLomake::ShowDiskSpace(int drive, const platform::DriveSpace& space) {
    const std::int64_t FreeMB = BytesToMegabytes(space.freeBytes);
    const std::int64_t TotalMB = BytesToMegabytes(space.totalBytes);
    // Throws for an unreadable drive (no megabytes in total); the bar then keeps what it
    // showed and the caller's handler ends with the error report.
    const std::int64_t FreePercent = FreePercentOf(FreeMB, TotalMB);

    if (drive >= 3 && drive <= 8) {
        const char letter = static_cast<char>('A' + drive - 1);
        DriveLetter = std::string(1, letter);
        DrivePrefix = DriveLetter + ": ";
    }

    const std::int64_t UsedMB = TotalMB - FreeMB;
    const std::int64_t UsedPercent = 100 - FreePercent;
    const std::string& separator = application().regional().decimalSeparator;

    const bool knownKind = Settings.Lt == space_kind::kFree || Settings.Lt == space_kind::kUsed;
    const bool knownUnit = Settings.Free >= space_unit::kMegabytes && Settings.Free <= space_unit::kGauge;
    if (!knownKind || !knownUnit) return;

    const bool gauge = Settings.Free == space_unit::kGauge;
    Pylvas.setVisible(gauge);
    if (gauge) Pylvas.setForeColor(ui::clFuchsia);
    Vapaatila.setFontColor(ui::clBlack);
    // The warning always looks at the free share, also while the used space is shown.
    if (Settings.Col && FreePercent <= Settings.Vr) {
        if (gauge) Pylvas.setForeColor(ui::clRed);
        Vapaatila.setFontColor(ui::clRed);
    }

    const bool showFree = Settings.Lt == space_kind::kFree;
    const std::int64_t mb = showFree ? FreeMB : UsedMB;
    const std::int64_t percent = showFree ? FreePercent : UsedPercent;
    std::string figure;
    switch (Settings.Free) {
        case space_unit::kMegabytes: figure = MegabyteText(mb) + " Mt"; break;
        case space_unit::kGigabytes: figure = GigabyteText(mb, separator) + " Gt"; break;
        default: figure = PercentText(percent) + " %"; break;
    }
    // The used-megabytes sentence has always lacked its full stop.
    const std::string sentence = showFree ? figure + " vapaana " + DriveLetter + "-asemalla."
                                      : figure + " käytetty " + DriveLetter +
                                            (Settings.Free == space_unit::kMegabytes ? "-asemasta" : "-asemasta.");

    if (gauge) {
        // The gauge covers all of the label but the prefix.
        Vapaatila.setCaption(DrivePrefix);
        Pylvas.setProgress(percent);
        Pylvas.setHint(sentence);
    } else {
        Vapaatila.setCaption(DrivePrefix + figure);
        Vapaatila.setHint(sentence);
    }
}

}  // namespace vatro
