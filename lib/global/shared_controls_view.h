// Small controls many screens share: clipboard, web and mail links, text measuring, the one-line
// text, the letters-and-digits input filter and the modal route of the search and filter dialogs.
#pragma once

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>
#include <optional>
#include <string>

#include "global/color_constants.h"
#include "global/modal_view.h"
#include "global/shared_controls.h"

// A text style: family, size in logical pixels, weight and an optional colour (else the theme's).
struct TextStyle {
  std::string family = "Ubuntu";
  double size = 14;
  bool bold = false;
  std::optional<Argb> color{};

  Pango::FontDescription font() const;
};

// Puts `text` on the desktop clipboard. Nothing is shown on success; when it fails (an empty text
// counts as a failure) the message dialog "Error" says "Error copying to clipboard: <reason>".
void copyToClipboard(Gtk::Widget& context, const std::string& text);

// Opens a web address with the desktop's handler (normally the browser), through the url_launcher
// plug-in, which opens only http, https and mailto links. When no handler takes it the failure
// "Could not launch <address>" goes to standard error; the user sees nothing. `done`, if given,
// receives "" on success or the failure text.
void openLinkInBrowser(const std::string& address,
                       std::function<void(const std::string& failure)> done = {});

// Opens a new mail to `mailbox` (subject "Hallo") with the desktop's mail handler; otherwise the
// failure "Could not launch email" goes to standard error as above.
void launchEmail(const std::string& mailbox,
                 std::function<void(const std::string& failure)> done = {});

// Width and height of the word "Dashboard" in `style` on one line, at the desktop's text scale
// (the screen resolution over 96).
struct TextSize {
  double width = 0, height = 0;
};
TextSize calculateTextSize(Gtk::Widget& context, const TextStyle& style);

// A text on a single line in a style; text that does not fit ends in an ellipsis.
class TextOneLine : public Gtk::Label {
 public:
  TextOneLine(const std::string& text, const TextStyle& style,
              Pango::Alignment alignment = Pango::ALIGN_LEFT);
  void set_style(const TextStyle& style);
};

// A glyph of an icon font whose colour comes from the theme's CSS, so it follows a theme switch
// without being rebuilt. With the class "toolbar-icon" it takes the toolbar colour of the theme
// (`color_text_menu`); with no class it takes the colour its surroundings give text (e.g. the
// label colour of a primary button).
Gtk::Label* themedIcon(unsigned codepoint, double size, const std::string& styleClass = "toolbar-icon",
                       const std::string& family = "Material Icons");

// Lets only ASCII letters and digits into `entry`; after every edit the cursor is at the end of
// the text, with nothing selected.
void useAlphaNumericTextFormatter(Gtk::Entry& entry);

// The modal route of the search and filter dialogs (DialogCari, DialogFilter): a borderless window
// over the opener's window (global/modal_view.h) that fades in and out in 100 ms and does not dim
// the list below. Its result is true when the user applied a search or a filter, after which the
// opener reloads; anything else, and a window below that goes away, is false.
//
// Subclasses build their contents, place themselves and call close(). Create them with new and
// call open(): the route deletes itself once the result has been delivered.
class ModalDialogRoute : public Modal<bool> {
 public:
  explicit ModalDialogRoute(Gtk::Widget& context);

 protected:
  void tampilkan() override;
  void sembunyikan(std::function<void()> lalu) override;

 private:
  void fade(double from, double to, std::function<void()> then);

  sigc::connection fading_;
};
