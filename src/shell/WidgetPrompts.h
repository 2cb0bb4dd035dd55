#pragma once
// The desktop prompt service: QMessageBox and QInputDialog, modal to their owner.

#include "platform/Prompts.h"

class WidgetPrompts : public PromptService
{
public:
    PromptAnswer messageBox(const MessageRequest &request) override;
    InputAnswer inputBox(const InputRequest &request) override;

    // Makes a process-wide instance the current prompt service.
    static void install();
};
