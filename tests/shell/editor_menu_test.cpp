// The outside-editor menu: which files qualify, how desktop entries are read
// and how their Exec lines become argument lists, over real folders, links
// and programs.

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "shell/desktop_entry.h"
#include "shell/editor_menu.h"
#include "shell/working_file.h"

namespace {

// Builds a temporary repository and its own desktop entries, then runs the menu's parts over them.
// workingFile turns a root and a path into a file or nothing; DesktopEntry::read parses an entry,
// execArguments splits an Exec line, and command puts the file into it. EditorMenu joins these
// steps and starts the chosen editor. initTestCase has to come first, since it creates the files
// and links and points the XDG variables at the test's folders.
void writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile out(path);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(text);
}

}  // namespace

class EditorMenuTest : public QObject {
  Q_OBJECT

  QTemporaryDir temp_;
  QString root_;
  // Named in XDG_DATA_DIRS; entries are looked up in its applications folder.
  QString data_;

  // A folder of desktop entries searched instead of the user's own.
  void installOnly(const QStringList& ids) {
    // Cleared first, so that entries from an earlier row or case cannot appear in the menu.
    QDir(data_).removeRecursively();
    for (const QString& id : ids)
      writeFile(data_ + "/applications/" + id,
                "[Desktop Entry]\nType=Application\nName=Editor " + id.toUtf8() +
                    "\nExec=/bin/true %F\n");
  }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    root_ = temp_.filePath("repo");
    writeFile(root_ + "/a.txt", "a\n");
    writeFile(root_ + "/dir/b.txt", "b\n");
    writeFile(temp_.filePath("outside.txt"), "o\n");
    // Both links lead to places inside the repository, so the rows using them show that a link is
    // refused as such and not for leaving the root.
    QVERIFY(QFile::link(root_ + "/dir", root_ + "/linkdir"));
    QVERIFY(QFile::link(root_ + "/a.txt", root_ + "/link.txt"));
    QVERIFY(QFile::link(root_, temp_.filePath("rootlink")));
    // The result is checked because without the pipe its row would still pass, but only as a
    // missing file.
    QCOMPARE(::mkfifo(QFile::encodeName(root_ + "/pipe").constData(), 0600), 0);
    data_ = temp_.filePath("data");
    // Nothing is written to this folder, so entries come from data_ alone and the editors
    // installed on the machine stay out of the results.
    qputenv("XDG_DATA_HOME", QFile::encodeName(temp_.filePath("home-data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data_));
  }

  void qualifies_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");  // "" for no menu
    const QString repo = "repo";
    QTest::newRow("empty path") << repo << "" << "";
    QTest::newRow("root itself") << repo << "." << "";
    QTest::newRow("root through ..") << repo << "dir/.." << "";
    QTest::newRow("leaves the root") << repo << "../outside.txt" << "";
    // The path of repo2 starts with the same letters as that of repo, so comparing bare prefixes
    // would let it in. The case creates the file, so being missing cannot be the reason it is
    // refused.
    QTest::newRow("sibling named like root") << repo << "../repo2/a.txt" << "";
    QTest::newRow("plain file") << repo << "a.txt" << "repo/a.txt";
    QTest::newRow("nested file") << repo << "dir/b.txt" << "repo/dir/b.txt";
    QTest::newRow("dots inside") << repo << "dir/./../a.txt" << "repo/a.txt";
    // The file itself is a plain one; a link anywhere on the way to it is enough to refuse it.
    QTest::newRow("through linked folder") << repo << "linkdir/b.txt" << "";
    QTest::newRow("file is a link") << repo << "link.txt" << "";
    QTest::newRow("folder") << repo << "dir" << "";
    QTest::newRow("missing file") << repo << "gone.txt" << "";
    QTest::newRow("not a regular file") << repo << "pipe" << "";
    // The root may be a link: the result is then the real path under repo, not the one under
    // rootlink.
    QTest::newRow("root is a link") << "rootlink" << "dir/b.txt" << "repo/dir/b.txt";
    QTest::newRow("missing root") << "nowhere" << "a.txt" << "";
  }

  void qualifies() {
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, file);
    writeFile(temp_.filePath("repo2/a.txt"), "x\n");
    const auto found = workingFile(temp_.filePath(root), path);
    // The expected path is made canonical too, since the temporary folder may itself be reached
    // through a link.
    const QString expected = file.isEmpty() ? QString() : QFileInfo(temp_.filePath(file)).canonicalFilePath();
    QCOMPARE(found.value_or(QString()), expected);
    QWidget header;
    const EditorMenu* menu = new EditorMenu(temp_.filePath(root), path, &header);
    QCOMPARE(menu->offered(), !file.isEmpty());
    // Asks whether the menu would show if header did, so no window has to be opened.
    QCOMPARE(menu->isVisibleTo(&header), !file.isEmpty());
  }

  void splitsExec_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "code --new-window %F" << QStringList{"code", "--new-window", "%F"} << true;
    QTest::newRow("runs of blanks") << "  a \t b  " << QStringList{"a", "b"} << true;
    QTest::newRow("quoted blank") << "\"/opt/My Editor/run\" %f" << QStringList{"/opt/My Editor/run", "%f"} << true;
    // The line read is x "a\"b\$c\`d\\e". Inside the quotes each backslash goes and the character
    // after it stays, which gives a"b$c`d\e.
    QTest::newRow("escapes in quotes") << "x \"a\\\"b\\$c\\`d\\\\e\"" << QStringList{"x", "a\"b$c`d\\e"} << true;
    QTest::newRow("empty quotes") << "x \"\"" << QStringList{"x", ""} << true;
    // A quote may open in the middle of an argument: the blank inside does not split it, and the
    // quotes themselves are dropped.
    QTest::newRow("joined quote") << "x --a=\"b c\"" << QStringList{"x", "--a=b c"} << true;
    QTest::newRow("shell words stay text") << "x ; rm | y" << QStringList{"x", ";", "rm", "|", "y"} << true;
    QTest::newRow("unterminated") << "x \"abc" << QStringList{} << false;
  }

  void splitsExec() {
    QFETCH(QString, exec);
    QFETCH(QStringList, args);
    QFETCH(bool, valid);
    const auto split = execArguments(exec);
    QCOMPARE(split.has_value(), valid);
    if (valid) QCOMPARE(*split, args);
  }

  void buildsCommand_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("command");  // empty for none
    // Full of characters a shell would act on; it has to come through unchanged as one argument.
    const QString odd = "/r/it's \"x\" $(touch y); `z`.txt";
    QTest::newRow("file code") << "ed %f" << "/r/a b.txt" << QStringList{"ed", "/r/a b.txt"};
    QTest::newRow("odd name stays one argument") << "ed %F" << odd << QStringList{"ed", odd};
    QTest::newRow("url code") << "ed %U" << "/r/a b.txt" << QStringList{"ed", "file:///r/a%20b.txt"};
    QTest::newRow("code inside argument") << "ed --file=%f" << "/r/a" << QStringList{"ed", "--file=/r/a"};
    QTest::newRow("percent literal") << "ed 100%% %f" << "/r/a" << QStringList{"ed", "100%", "/r/a"};
    // The icon code becomes two arguments, --icon and pen, while the name code is filled in where
    // it stands within its argument.
    QTest::newRow("name and icon") << "ed %i --title=%c %f" << "/r/a"
                                   << QStringList{"ed", "--icon", "pen", "--title=Ed", "/r/a"};
    QTest::newRow("deprecated code dropped") << "ed %d %f" << "/r/a" << QStringList{"ed", "/r/a"};
    // With no code for the file, the path is added at the end so that the editor still receives
    // it.
    QTest::newRow("no file code") << "ed -n" << "/r/a" << QStringList{"ed", "-n", "/r/a"};
    // The program has to be written out; a line that begins with a code would make the file itself
    // the program.
    QTest::newRow("program from a code") << "%f" << "/r/a" << QStringList{};
    QTest::newRow("empty exec") << "" << "/r/a" << QStringList{};
    QTest::newRow("malformed exec") << "ed \"%f" << "/r/a" << QStringList{};
  }

  void buildsCommand() {
    QFETCH(QString, exec);
    QFETCH(QString, file);
    QFETCH(QStringList, command);
    DesktopEntry entry;
    entry.name = "Ed";
    entry.icon = "pen";
    entry.exec = exec;
    // No command is turned into an empty list here, which is how the empty rows stand for none.
    QCOMPARE(entry.command(file).value_or(QStringList{}), command);
  }

  void readsEntry() {
    const QString path = temp_.filePath("entries/e.desktop");
    writeFile(path,
              "# comment\n[Desktop Entry]\nName=My\\sEditor\nName[de]=Mein Editor\n"
              "Exec=\"/opt/a b/ed\" \\\\%f\nIcon=pen\n[Desktop Action new]\nName=New\nExec=other\n");
    const auto entry = DesktopEntry::read(path);
    QVERIFY(entry);
    // Reading undoes the escapes of the entry format: \s becomes a blank and a double backslash a
    // single one. Quotes stay, as splitting comes later. Neither the German name nor the keys of
    // the action group may replace the main ones.
    QCOMPARE(entry->name, "My Editor");
    QCOMPARE(entry->exec, "\"/opt/a b/ed\" \\%f");
    QCOMPARE(entry->icon, "pen");
    // This counts as installed although the test never creates the program in Exec. The entries
    // below are ruled out by Hidden and by a TryExec that does not exist; they can still be read,
    // unlike one with no Exec.
    QVERIFY(entry->installed());

    writeFile(path, "[Desktop Entry]\nName=Only name\n");
    QVERIFY(!DesktopEntry::read(path));
    writeFile(path, "[Desktop Entry]\nName=Gone\nExec=ed\nHidden=true\n");
    QVERIFY(!DesktopEntry::read(path)->installed());
    writeFile(path, "[Desktop Entry]\nName=Missing\nExec=ed\nTryExec=/nonexistent/ed\n");
    QVERIFY(!DesktopEntry::read(path)->installed());
    QVERIFY(!DesktopEntry::read(temp_.filePath("entries/none.desktop")));
  }

  void listsInstalledEditors_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("only the last") << QStringList{"org.gnome.TextEditor.desktop"}
                                   << QStringList{"Editor org.gnome.TextEditor.desktop"};
    // Items follow the menu's own order, so code comes before kate although it is listed second.
    // The entry other.desktop is present but not among the editors the menu looks for.
    QTest::newRow("menu order") << QStringList{"org.kde.kate.desktop", "code.desktop", "other.desktop"}
                                << QStringList{"Editor code.desktop", "Editor org.kde.kate.desktop"};
  }

  void listsInstalledEditors() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, items);
    installOnly(present);
    EditorMenu menu(root_, "a.txt");
    // This depends on the file alone and holds even in the row without any editor.
    QVERIFY(menu.offered());
    QCOMPARE(menu.text(), "Open working copy");
    QCOMPARE(menu.toolTip(), "Open the current local file, including uncommitted edits");
    QStringList titles;
    for (const QAction* action : menu.menu()->actions()) titles << action->text();
    QCOMPARE(titles, items);
  }

  // The chosen editor receives the path as one argument, and nothing in the
  // file's name is run.
  void opensWithoutShell() {
    const QString odd = root_ + "/it's \"x\" $(touch pwned); `touch pwned2`.txt";
    writeFile(odd, "odd\n");
    const QString record = temp_.filePath("record");
    const QString script = temp_.filePath("bin/record.sh");
    // Records the number of arguments and the first one, then renames the finished file, so the
    // wait below cannot find it half written.
    writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.toUtf8() + ".tmp\"\nmv \"" +
                          record.toUtf8() + ".tmp\" \"" + record.toUtf8() + "\"\n");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QDir(data_).removeRecursively();
    // The id has to be one the menu looks for, or the entry would not be listed.
    writeFile(data_ + "/applications/code.desktop",
              "[Desktop Entry]\nName=Recorder\nExec=" + script.toUtf8() + " %F\n");

    EditorMenu menu(root_, QFileInfo(odd).fileName());
    QVERIFY(menu.offered());
    QCOMPARE(menu.menu()->actions().size(), 1);
    menu.menu()->actions().first()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
    QFile in(record);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The count of 1 shows that the blanks in the name did not split it.
    QCOMPARE(QString::fromUtf8(in.readAll()), "1\n" + odd + "\n");
    QVERIFY(!QFile::exists(root_ + "/pwned"));
    QVERIFY(!QFile::exists(root_ + "/pwned2"));
    // A shell might have run in the current folder instead of the repository, so that is checked
    // as well.
    QVERIFY(!QFile::exists("pwned"));
  }
};

QTEST_MAIN(EditorMenuTest)
#include "editor_menu_test.moc"
