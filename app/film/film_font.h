#pragma once
// The typeface of every movie picture and preview: Liberation Sans, embedded
// in the program, so pictures look alike on every machine. Sizes are pixel
// sizes in film-canvas units, unhinted, so a text measures the same at every
// scale the canvas is drawn at. Safe from any thread once a QGuiApplication exists.

#include <QFont>
#include <QString>

QString filmFontFamily();
QFont filmFont(int size);
