/*
 * Asks a language model on the device to explain a cleanup suggestion. The fixed instructions and
 * the facts text go to the model, and its reply comes back trimmed, marked as coming from the
 * on-device model.
 */
#include "TandorSmart/OnDeviceModelExplainer.hpp"

#include "TandorCore/TextTrimming.hpp"
#include "TandorSmart/ExplanationError.hpp"

namespace tandor {

OnDeviceModelExplainer::OnDeviceModelExplainer(std::shared_ptr<const LanguageModel> model)
    : model_(std::move(model)) {
}

// A function-local static, built once on first use and returned by reference on every later call.
const std::string& OnDeviceModelExplainer::instructions() {
    static const std::string text =
        "You explain disk cleanup suggestions to a non-technical computer user.\n"
        "Write two short sentences in plain English: what the item is, and whether removing it "
        "is safe.\n"
        "Use only the facts you are given. Do not invent numbers, dates, file names or app "
        "names.\n"
        "Never say a file is safe to remove if its safety level is \"Needs review\".\n"
        "Do not use lists, markdown or emoji.";
    return text;
}

bool OnDeviceModelExplainer::isAvailable() const {
    // With no model this is false; otherwise the model decides.
    return model_ && model_->isAvailable();
}

Explanation OnDeviceModelExplainer::explain(const ExplanationFacts& facts) const {
    // Only a missing model throws here; explain does not consult isAvailable before asking the
    // model.
    if (!model_) {
        throw ExplanationError::unavailable();
    }
    const std::string answer = model_->respond(instructions(), facts.text());
    return {std::string(trimmingWhiteSpace(answer)), Explanation::Source::onDeviceModel};
}

}  // namespace tandor
