/*
 * Turns a Qt key event into the single-byte characters offered to key handlers, and filters out
 * those that cannot be inserted.
 */
#include "KeyChars.h"

#include <QKeyEvent>

namespace vcl {
namespace {

constexpr char kDelete = 127;

bool IsTabKey(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

bool IsControlLetter(const QKeyEvent& event) {
  Qt::KeyboardModifiers mods = event.modifiers();
  // Ctrl with Alt is left out because AltGr may arrive as that pair while typing an ordinary
  // character.
  return (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event.key() >= Qt::Key_A &&
         event.key() <= Qt::Key_Z;
}

}  // namespace

std::string KeyChars(const QKeyEvent& event) {
  if (IsTabKey(event.key())) return {};
  if (IsControlLetter(event)) return std::string(1, char(event.key() - Qt::Key_A + 1));
  std::string keys;
  for (QChar c : event.text()) {
    // Codes up to 255 become one Latin-1 byte each, not UTF-8.
    char key = c.unicode() < 256 ? char(c.unicode()) : '?';
    if (key != kDelete) keys += key;
  }
  return keys;
}

std::string PrintableChars(const std::string& keys) {
  std::string printable;
  for (char key : keys)
    if (static_cast<unsigned char>(key) >= 32) printable += key;
  return printable;
}

}  // namespace vcl
