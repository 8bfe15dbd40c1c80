#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// A folder of photos as a camera leaves them: one JPEG per name, 2400 x 3200 to 3000 x 4000
// pixels of fine grain, 1 to 4 MB each.
namespace BenchPhotos {

// Writes `name`.jpg into `folder` for every name that has none there yet, on two threads, and
// tells `log` how far it got. Returns the number of photos written.
int ensure(const QString& folder, const QStringList& names, QTextStream& log);

} // namespace BenchPhotos
