/*
 * One-shot actions that switch the target's visibility or call a stored function.
 */
#include "engine/actions/actions.h"
#include "engine/core/node.h"

namespace eng {

void Show::execute() {
    target_->setVisible(true);
}

void Hide::execute() {
    target_->setVisible(false);
}

void CallFunc::execute() {
    if (fn_) fn_();
}

}  // namespace eng
