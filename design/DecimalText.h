#pragma once

#include <QString>

#include <optional>

// The shortest decimal text that reads back as the same single-precision value, "." as decimal
// point and never an exponent: 2040, 3255, 14.25, 2607.3.
QString shortestDecimal(float value);

// The text-to-number conversion used for numbers read from settings files: any text that reads
// as a finite number, surrounding spaces allowed ("12", " 12.5 ", "1e2", "-3", ".5").
std::optional<double> readNumber(const QString& text);
