#pragma once

#include <QImage>

// A 32 × 32 pointing hand, its fingertip at (9, 1).
QImage handPointer();
