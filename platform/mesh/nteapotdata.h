#ifndef N_TEAPOTDATA_H
#define N_TEAPOTDATA_H
// The public teapot: ten bicubic Bezier patches over 127 control points
// (z up). Rim, body, lid and bottom are mirrored into four quadrants,
// handle and spout into two halves.
extern const int nTeapotNumPatches;
extern const int nTeapotNumQuadrantPatches;
extern const int nTeapotPatches[10][16];
extern const float nTeapotPoints[127][3];

#endif
