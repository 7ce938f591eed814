#pragma once
// Where engine pictures meet Qt: conversion to QImage and the engine
// cursors. Pages draw their pictures through the canvas (QtCanvas).
#include "htmlengine/EngineBitmap.h"
#include "htmlengine/ScreenState.h"

#include <QCursor>
#include <QImage>

namespace htmlengine {

// Opaque pictures become RGB32; 32-bit pictures keep their alpha.
QImage ToQImage(const EngineBitmap& bitmap);

// Bits per pixel of the primary screen, for the screen state made at start.
int ScreenBitsPerPixel();

// Cursor 1 to 5 (link, text, pan, pan up, pan down).
QCursor EngineCursorShape(const ScreenState& screen, int number);

} // namespace htmlengine
