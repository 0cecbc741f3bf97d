#pragma once
// Settings: the one reader and writer of the user's settings. Knows every
// key's default, reads typed values back from the text the settings file
// stores ("false", a one-element list) and announces each written key.

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QVariant>

class Settings : public QObject {
  Q_OBJECT

 public:
  // The application's one hub; created on first use, on the main thread.
  static Settings& shared();

  // The stored value read as the key's type, or the key's default when
  // nothing or something of another type is stored.
  bool flag(const QString& key) const;
  QString text(const QString& key) const;
  QStringList list(const QString& key) const;
  int number(const QString& key) const;

  // Stores at once and announces the key, also when the value is unchanged.
  void set(const QString& key, const QVariant& value);

  // The default of a known key; an invalid value for any other key.
  static QVariant fallback(const QString& key);

 signals:
  void changed(const QString& key);

 private:
  Settings();
  mutable QSettings store_;
};
