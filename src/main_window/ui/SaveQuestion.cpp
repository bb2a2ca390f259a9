/*
 * Returns true at once when change confirmation is off; otherwise only a No answer blocks the
 * save.
 */
#include "SaveQuestion.h"

#include "Messages.h"
#include "cApp.h"

bool SaveChangesConfirmed(const QString &procedure, const QString &module)
{
    if (!App().ConfirmChanges())
        return true;
    return ShowMessage(procedure, module, MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(3509), 3509)
        != AnsNo;
}
