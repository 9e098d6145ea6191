#pragma once
struct Viewer;

// Clears the canvas and draws the outline, the pins, part boxes and nails of the side
// shown, then the navigator, then sets the side label. Changes nothing in the model.
void RedrawBoard(Viewer& viewer);
