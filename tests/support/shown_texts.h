#pragma once
// The texts a widget shows: every visible label, text and button under it, in
// creation order, for tests that read a view the way a user does.

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include "kit/elided_label.h"

inline QStringList shownTexts(const QWidget* view) {
  QStringList texts;
  for (const QWidget* child : view->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(view)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty())
      texts.append(label->text());
    if (const auto* label = qobject_cast<const ElidedLabel*>(child); label && !label->text().isEmpty())
      texts.append(label->text());
    if (const auto* text = qobject_cast<const QTextEdit*>(child); text && !text->toPlainText().isEmpty())
      texts.append(text->toPlainText());
    if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && !button->text().isEmpty())
      texts.append(button->text());
  }
  return texts;
}

template <class T = QAbstractButton>
T* childWithText(const QWidget* view, const QString& text) {
  for (T* child : view->findChildren<T*>())
    if (child->text() == text) return child;
  return nullptr;
}
