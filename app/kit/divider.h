#pragma once
// A one-point horizontal line in the palette's separator tone, between the
// main area and the status bar and above the sidebar's foot.

class QWidget;

QWidget* horizontalDivider(QWidget* parent);
