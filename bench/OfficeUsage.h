#pragma once

// The running soffice's CPU time and memory, read from /proc, for the benchmarks.
struct OfficeUsage {
    double cpuSeconds = 0;
    long residentMb = 0;     // VmRSS
    long peakResidentMb = 0; // VmHWM: the peak since start or since resetOfficePeak()
};

// Zeroes when no office runs.
OfficeUsage officeUsage();
// Starts the office's peak resident memory afresh from its present size, so that the next
// reading shows the peak of what ran in between. False when the kernel refuses it.
bool resetOfficePeak();
