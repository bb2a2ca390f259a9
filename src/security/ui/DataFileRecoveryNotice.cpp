/*
 * Recovers an interrupted rewrite of the data file and tells the user the outcome: nothing when
 * there was none, message 9170 when it was finished, and 9171 for any other outcome.
 */
#include "DataFileRecoveryNotice.h"

#include "InterruptedRewrite.h"
#include "Messages.h"

void DataFileRecoveryNotice::run(const QString &dataFilePath, const QString &password)
{
    const InterruptedRewrite::Outcome outcome = InterruptedRewrite::recover(dataFilePath, password);
    if (outcome == InterruptedRewrite::Outcome::Nothing)
        return;
    const long id = outcome == InterruptedRewrite::Outcome::Finished ? 9170 : 9171;
    ShowMessage(QStringLiteral("Form_Load"), QStringLiteral("modSubMain"),
        MsgInformation | MsgNoLog, GetMessage(id), id);
}
