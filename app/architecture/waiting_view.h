#pragma once
// The view a page of this folder shows while its first answer is pending: a
// spinner beside a label, centred in the space offered.

class QString;
class QWidget;

QWidget* waitingView(const QString& label, QWidget* parent);
