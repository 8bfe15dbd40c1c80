#pragma once

#include <QString>

// The sample files in the sources, as a fresh program folder holds them.
enum class SampleSettings { Without, With };

// Copies the sample roster workbook and template document (and with SampleSettings::With the
// sample settings file) into `programFolder`; false when a copy failed.
bool copySamplesTo(const QString& programFolder, SampleSettings settings);

// The path of the sample file `name` in the sources.
QString sampleFile(const QString& name);
