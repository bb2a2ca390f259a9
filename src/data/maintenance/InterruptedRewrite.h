#pragma once

#include <QString>

// Finds a compaction or password change of a data file that was cut off (the program killed,
// the machine stopped) and finishes or undoes it, from the work files DataFileRewrite leaves:
// - the data file opens with the password of its INI file: it is whole; the leftover copy
//   (never installed) and the kept old state are removed;
// - it does not, but the kept old state does (the installed copy is bad): the old state is
//   put back;
// - it does not, but the new copy does and is sound (the INI file was written with the new
//   password, the rename did not happen): the copy is put in place.
// Nothing is done while another connection holds the data file exclusively (a rewrite may be
// running there).
class InterruptedRewrite
{
public:
    enum class Outcome {
        Nothing, // no work files were found, or nothing could be done
        Finished, // the rewrite was completed: the new copy is the data file
        Undone, // the data file is as it was before the rewrite
    };

    static Outcome recover(const QString &dataFilePath, const QString &password);
};
