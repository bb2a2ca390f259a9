#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Text and SQL.
// Every apostrophe doubled: for values placed between apostrophes in SQL text.
QString DoubleApostrophes(const QString &text);
// "[" + name + "]" when the name holds a blank and does not start with "["; else unchanged.
QString BracketName(const QString &name);
// Null when the value is null or its text empty, else its text.
QVariant NullIfEmpty(const QVariant &value);
// The value's text; empty for null.
QString EmptyIfNull(const QVariant &value);
// SQL date literal: "#3/5/2006#" for 5 March 2006.
QString SqlDate(const QDate &date);
// Report-formula date: " Date(2006, 3, 5) ".
QString ReportDate(const QDate &date);
// Path shortened to about n characters: first 3 characters, "...", the tail from the first
// separator ("/" or "\") at or after length - (n - 6). Unchanged when it has at most n characters.
QString ShortenPath(const QString &path, int n);

// Input checks.
// Message id of the first failing test of a whole number from min to max, or 0 when it passes:
// 9061 empty, 9105 not numeric, 9090 negative, 9105 fractional, 9058 out of range.
long PosIntCheck(const QString &text, long max, long min);
// PosIntCheck, showing the message (exclamation, not logged) under procedure (a box's name, or
// "Input Box") and module "IsPosIntOK". True when the text passes.
bool IsPosIntOK(const QString &text, long max, long min,
    const QString &procedure = QStringLiteral("Input Box"));
// The text of a failure of IsPosIntOK, as shown (9058 completed with the entry and the range).
QString PosIntMessage(long id, const QString &text, long max, long min);

// Files.
// Copies, replacing an existing target; on failure shows message 9080 (exclamation, not logged)
// and answers false.
bool CopyFileTo(const QString &source, const QString &target);
bool FileExists(const QString &path);
bool FolderExists(const QString &path);
// Creates the folder (and its parents) when missing; a failure is reported under
// "MakeDirIfNotExist" and answers false.
bool MakeDirIfNotExist(const QString &path);

// System.
enum class RegistryRoot { CurrentUser, ClassesRoot };
// A value of the per-user store by registry-style key path and value name (empty = the key's
// default value); defaultValue when missing. The classes root lives under "Classes" in the
// same store.
QString ReadRegistry(RegistryRoot root, const QString &keyPath, const QString &valueName,
    const QString &defaultValue = QString());
// The log-on name of the user (USER or USERNAME), at most 255 characters.
QString GetLogonName();

// Shell, sound, help.
// Opens a document, folder, address or program with its associated program. A shell result
// below 33 shows message result + 400 (no icon, not logged) under the procedure "Run".
void Run(const QString &target);
// With UseSounds on, plays the sound file of the event ("Click", "Add", ...) named in the
// per-user store under "AppEvents\Schemes\Apps\Calidora\" + event + "\.Current".
void PlaySound(const QString &event);
// Shows the help window at a topic.
void ShowHelp(int topic);
