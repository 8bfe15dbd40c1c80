#pragma once

#include <QString>

// Where a generation run stands. The counts are known once the merge stage has planned its
// documents; before that they are 0.
struct RunProgress {
    QString step;             // what the run does now, one line
    int recordsMerged = 0;    // records of the print sheet merged so far...
    int recordCount = 0;      // ...of this many
    int documentsWritten = 0; // output documents saved so far...
    int documentCount = 0;    // ...of this many
};
