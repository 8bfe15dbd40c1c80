#pragma once

// How a box's lines sit across it (down it, in a vertical box). The numbers are those the
// settings files store for a box (0, 1, 2); Justified comes only from a template's own paragraphs.
// The office speaks its own codes for these, converted where the office layer reads or sets them.
enum class TextAlignment { Left = 0, Right = 1, Centre = 2, Justified = 3 };
