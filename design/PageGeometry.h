#pragma once

// The sizes a page size gives the designer, in twips. Millimetres are the values of accepted
// page-size texts (or of a settings file's header).

// The picture area's extent for a page side: mm x TwipsPerMillimetre, cut down to whole twips.
int pictureExtentTwips(double millimetres);

// The window's outer width: the picture width + 2250.
int windowWidthTwips(double pageWidthMillimetres);

// The page height below which the window gets no lower, so that the panel stays whole.
inline constexpr int LowestWindowPageMillimetres = 108;

// The window's outer height: the page height taken to the nearest whole millimetre (halves to
// even) but at least LowestWindowPageMillimetres, x TwipsPerMillimetre cut down to whole twips,
// + 750.
int windowHeightTwips(double pageHeightMillimetres);
