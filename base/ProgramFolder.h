#pragma once

#include <QString>

// Where the program keeps its fixed files (the template document, the data workbook, the
// default settings file). A copy that runs from a folder of its own (a build or unpacked
// folder) keeps them beside its executable. An installed copy cannot: its executable lies in a
// read-only system folder (/usr/bin), and its shared files (help, samples) lie in
// <prefix>/share/stencilry. It keeps them where the clerk finds them in a file manager: the
// folder "Stencilry" in the user's documents folder (~/文档/Stencilry, ~/Documents/Stencilry),
// which is given the sample files at the first start. A user whose files already lie in the
// hidden data folder earlier versions used (~/.local/share/Stencilry) keeps working there.
namespace ProgramFolder {

// The shared files of an installed copy whose executable lies in `executableFolder`
// (<prefix>/bin -> <prefix>/share/stencilry); empty when there is none.
QString installedShareFolder(const QString& executableFolder);

// The folder the samples are taken from: the installed share folder's "samples", or else the
// executable's folder itself.
QString samplesFolder(const QString& executableFolder);

// The program folder: `userDataFolder` when the executable's folder is not writable or the copy
// is installed; the executable's folder otherwise.
QString choose(const QString& executableFolder, bool executableFolderWritable,
               const QString& userDataFolder);

// The user's program folder of an installed copy: `legacyDataFolder` when it already holds the
// program's files (an earlier version seeded it) or there is no documents folder, else
// "Stencilry" in `documentsFolder`.
QString userFolder(const QString& documentsFolder, const QString& legacyDataFolder);

// Copies the sample settings file, workbook and template from `samplesFolder` into
// `dataFolder` once: the first time only, and none over a file already there. Later starts
// leave the folder as the user left it. Returns false when the folder or a copy failed.
bool seedOnce(const QString& dataFolder, const QString& samplesFolder);

// The program folder of this process, with the platform's separators; the user's data folder
// is made and seeded when it stands in.
QString resolve();

// The help file Stencilry.chm: the one in `programFolder` if there is one, else the installed
// copy's, else the path in `programFolder` (for the viewer to report).
QString helpFile(const QString& programFolder);

} // namespace ProgramFolder
