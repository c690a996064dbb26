#pragma once

class QTranslator;

namespace velmora {

// Loads Qt's own Italian texts (file choosers, input boxes, the print
// preview) into the translator: from the translations folder beside the
// program when there is one, otherwise from Qt's. false when neither has them.
bool loadQtItalian(QTranslator& translator);

} // namespace velmora
