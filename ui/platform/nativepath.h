// Kelmora: folders as the user sees them and the system takes them.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>

// `folder` (in Qt's form or the system's) in the system's form with its
// separators, cleaned; a root ends in its separator ("/", "C:\"), no other folder does.
QString nativefolder(const QString& folder);

// A path (in Qt's form or the system's) as the system names it, byte for byte
// on POSIX (ui/platform/systemtext.h); nothing when it holds a character the
// system's names cannot.
std::optional<std::filesystem::path> systempath(const QString& path);
// A path the system gave, in Qt's form, every byte of it kept.
QString qtform(const std::filesystem::path& path);

// `path` (in Qt's form or the system's) made absolute against the working
// folder as the system keeps it, every byte kept (QFileInfo would decode the
// working folder as UTF-8, and ask its file system).
QString absolutepath(const QString& path);

// The working folder as the system keeps it, in Qt's form. Its file system is
// not asked (Qt's QDir::currentPath() would ask it, and wait as long as a
// network share that does not answer).
QString workingpath();

// Why `folder` cannot be listed, in the system's words; empty when it can.
// Asks the folder's file system, so it waits as long as that does.
QString whyunreadable(const QString& folder);
