/*
 * Shows an ErrorMessage by passing its fields unchanged to ShowMessage.
 */
#include "ErrorMessage.h"

#include "Messages.h"

int PresentError(const ErrorMessage &message)
{
    return ShowMessage(
        message.procedure, message.module, message.style, message.text, message.number);
}
