#pragma once

#include <QByteArray>

// A short rustle and flap of a turned page, as a 16-bit mono WAV file.
QByteArray pageTurnSound();
