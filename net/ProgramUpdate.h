#pragma once

#include <QString>

// The parts of the program's own update that need no kernel: reading the
// program-version reply, the installer's place, and the texts shown to the
// user about the installer download.
namespace programupdate {

// This program's version as the program-version reply is compared with.
inline constexpr char kClientVersion[] = "1.86";

enum class VersionVerdict {
    Ignore,   // not a version reply (not four characters) or "0.00": nothing happens
    Newer,    // the site offers a newer program
    NotNewer, // same or older: go on with the firmware check
};

// `body` is the reply text; `ownVersion` this program's version text (only
// its first four characters count). Both are read as numbers with "." as
// the decimal point; an unreadable text counts as 0.
VersionVerdict judgeVersionReply(const QString &body, const QString &ownVersion = QString::fromLatin1(kClientVersion));

// The installer file: the system's temporary folder + "/oKiro_latest.dmg".
QString installerFilePath();

// Shown when the installer download cannot start; `site` is the name of
// the program-download site.
QString manualDownloadText(const QString &site);

// Shown when the installer download failed with a Downloader error value.
QString downloadErrorText(int error);

} // namespace programupdate
