// Kelmora: the one form in which a folder is shown to the user and handed to the system.
#pragma once

#include <QString>

// `folder` (in Qt's form or the system's) in the system's form with its
// separators, cleaned; a root ends in its separator ("/", "C:\"), no other folder does.
QString nativefolder(const QString& folder);
