#pragma once
// The painter's tools: free-hand strokes, stamped decals, and the flat
// repaint tools (which draw nothing on the canvas).
enum class Painter_BrushMode : int { PAINT = 0, DECAL = 1, REPAINT = 2 };
