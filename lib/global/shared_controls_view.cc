/*
 * Supplies the GTK side of the shared controls, while the GTK-free text work, such as filtering
 * letters and escaping mail addresses, is left to helpers declared elsewhere. Web and mail links
 * run through one launcher routine, so both log and report failure alike. Text measuring and the
 * one-line label build their fonts through the same style conversion. The dialog route drives
 * showing and hiding through a single timer, where a new fade replaces the one still running.
 */
#include "global/shared_controls_view.h"

#include <gtkmm.h>

#include <chrono>
#include <memory>

#include "core/catat.h"
#include "global/aplikasi.h"
#include "global/keluarkanpesan_view.h"
#include "url_launcher/url_launcher_plugin.h"

// The size is set as absolute, in Pango units, so a size of 14 becomes 14 * 1024 = 14336 and the
// screen resolution does not scale it. A caller that wants the desktop's text scale must multiply
// the size first, as calculateTextSize does.
Pango::FontDescription TextStyle::font() const {
  Pango::FontDescription desc;
  desc.set_family(family);
  desc.set_absolute_size(size * PANGO_SCALE);
  desc.set_weight(bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
  return desc;
}

// ---- clipboard ------------------------------------------------------------------

void copyToClipboard(Gtk::Widget& context, const std::string& text) {
  const std::string failure = "Error copying to clipboard: ";
  if (text.empty()) {
    keluarkanpesan(context, "Error", failure + "the text is empty");
    return;
  }
  auto display = context.get_display() ? context.get_display() : Gdk::Display::get_default();
  auto clipboard = Gtk::Clipboard::get_for_display(display, GDK_SELECTION_CLIPBOARD);
  std::vector<Gtk::TargetEntry> targets;
  for (const char* t : {"UTF8_STRING", "TEXT", "text/plain", "text/plain;charset=utf-8", "STRING"})
    targets.emplace_back(t);
  // The clipboard asks for the data when something pastes, long after this function has returned,
  // so the slot shares ownership of its own copy of the text.
  auto owned = std::make_shared<std::string>(text);
  const bool taken = clipboard->set(
      targets, [owned](Gtk::SelectionData& data, guint) { data.set_text(*owned); }, [] {});
  if (!taken) keluarkanpesan(context, "Error", failure + "the clipboard could not be taken");
}

// ---- links ------------------------------------------------------------------------

namespace {

// Reports exactly one outcome: an empty `failure` means launched. A missing plug-in counts the
// same as a link that cannot be launched, and the plug-in's own error text is appended only when
// launch() itself fails and gives one.
void launchLink(const std::string& uri, const std::string& notLaunched,
                const std::function<void(const std::string&)>& done) {
  std::string failure;
  auto launcher = plugin_registry().get<vr::plugins::UrlLauncher>(vr::plugins::kUrlLauncherName);
  if (!launcher || !launcher->can_launch(uri)) {
    failure = notLaunched;
  } else {
    std::string error;
    if (!launcher->launch(uri, &error)) failure = notLaunched + (error.empty() ? "" : ": " + error);
  }
  if (!failure.empty()) catat::gagal(failure);
  if (done) done(failure);
}

}  // namespace

void openLinkInBrowser(const std::string& address,
                       std::function<void(const std::string& failure)> done) {
  launchLink(address, "Could not launch " + address, done);
}

void launchEmail(const std::string& mailbox,
                 std::function<void(const std::string& failure)> done) {
  launchLink(emailLaunchUri(mailbox), "Could not launch email", done);
}

// ---- text -------------------------------------------------------------------------

TextSize calculateTextSize(Gtk::Widget& context, const TextStyle& style) {
  // The desktop's text scaling shows as the screen resolution (96 when unscaled).
  double scale = 1;
  // The resolution is negative when none is set, and the scale then stays 1. At 120 the scale is
  // 1.25, so a 14 pixel style is measured at 17.5.
  if (auto screen = context.get_screen(); screen && screen->get_resolution() > 0)
    scale = screen->get_resolution() / 96.0;
  TextStyle scaled = style;
  scaled.size *= scale;
  auto layout = context.create_pango_layout("Dashboard");
  layout->set_font_description(scaled.font());
  layout->set_width(-1);
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  return {double(w), double(h)};
}

TextOneLine::TextOneLine(const std::string& text, const TextStyle& style,
                         Pango::Alignment alignment)
    : Gtk::Label(text) {
  set_single_line_mode(true);
  set_line_wrap(false);
  set_lines(1);
  set_ellipsize(Pango::ELLIPSIZE_END);
  // The x alignment places the line within the label's width; justification alone would not move a
  // single line.
  set_xalign(alignment == Pango::ALIGN_LEFT ? 0.0 : alignment == Pango::ALIGN_CENTER ? 0.5 : 1.0);
  set_justify(alignment == Pango::ALIGN_LEFT     ? Gtk::JUSTIFY_LEFT
              : alignment == Pango::ALIGN_CENTER ? Gtk::JUSTIFY_CENTER
                                                 : Gtk::JUSTIFY_RIGHT);
  set_style(style);
}

// Builds a fresh attribute list each time, so a style without a colour also drops the colour of
// the style before it and the theme's colour shows again.
void TextOneLine::set_style(const TextStyle& style) {
  auto attrs = Pango::AttrList();
  auto font = Pango::Attribute::create_attr_font_desc(style.font());
  attrs.insert(font);
  if (style.color) {
    const Argb c = *style.color;
    // Pango takes 16-bit channels; multiplying by 257 maps 0 to 0 and 255 to 65535.
    auto fg = Pango::Attribute::create_attr_foreground(c.red() * 257, c.green() * 257, c.blue() * 257);
    attrs.insert(fg);
    auto alpha = Pango::Attribute(pango_attr_foreground_alpha_new(guint16(c.alpha() * 257)));
    attrs.insert(alpha);
  }
  set_attributes(attrs);
}

// ---- icons ---------------------------------------------------------------------------

Gtk::Label* themedIcon(unsigned codepoint, double size, const std::string& styleClass,
                       const std::string& family) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator; the zero fill ends the string.
  char glyph[8] = {};
  g_unichar_to_utf8(gunichar(codepoint), glyph);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<span font_family=\"" + Glib::Markup::escape_text(family) + "\" size=\"" +
                    std::to_string(int(size * PANGO_SCALE)) + "\">" + glyph + "</span>");
  if (!styleClass.empty()) label->get_style_context()->add_class(styleClass);
  return label;
}

// ---- input filter -------------------------------------------------------------------

void useAlphaNumericTextFormatter(Gtk::Entry& entry) {
  // Filter what is about to be inserted (typing, pasting, set_text) before it reaches the text.
  auto handler = std::make_shared<sigc::connection>();
  *handler = entry.signal_insert_text().connect(
      [&entry, handler](const Glib::ustring& text, int* position) {
        const std::string kept = AlphaNumericTextFormatter::formatEditUpdate(text.raw());
        // Clean text passes on to the entry's default handler. Otherwise this insertion is stopped
        // and the filtered text inserted instead: pasting "a-b" puts in "ab", and "--" nothing.
        if (kept == text.raw()) return;
        entry.signal_insert_text().emission_stop();
        if (kept.empty()) return;
        // Inserting emits the same signal again, so this handler is blocked meanwhile. The kept
        // text is ASCII, so its byte count is also its character count, and `position` is advanced
        // for the code that started the insertion.
        handler->block();
        entry.insert_text(kept, int(kept.size()), *position);
        handler->unblock();
      },
      false);
  // The toolkit places the cursor after the insertion once the edit is done; move it to the end
  // (nothing selected) right after that. The slot dies with the entry.
  entry.signal_changed().connect([&entry] {
    Glib::signal_idle().connect_once(
        sigc::bind(sigc::mem_fun(entry, &Gtk::Editable::set_position), -1), Glib::PRIORITY_HIGH);
  });
}

// ---- search and filter dialog route ----------------------------------------------------

ModalDialogRoute::ModalDialogRoute(Gtk::Widget& context) : Modal<bool>(context, false) {
  get_style_context()->add_class("dialog-box");
}

void ModalDialogRoute::tampilkan() {
  // Made transparent before it is shown, so the window does not flash at full opacity before the
  // fade starts.
  set_opacity(0);
  show_all();
  fade(0, 1, {});
}

// Starts from the present opacity, so closing halfway through the fade-in does not jump. `lalu`
// runs once the fade has reached 0.
void ModalDialogRoute::sembunyikan(std::function<void()> lalu) { fade(get_opacity(), 0, std::move(lalu)); }

void ModalDialogRoute::fade(double from, double to, std::function<void()> then) {
  using Clock = std::chrono::steady_clock;  // the transition takes 100 ms
  // Stops a fade still running, and its `then` is never called.
  fading_.disconnect();
  const auto start = Clock::now();
  set_opacity(from);
  fading_ = Glib::signal_timeout().connect(
      sigc::track_obj(
          [this, from, to, start, then = std::move(then)] {
            // Progress follows the clock rather than the number of ticks, so late ticks do not
            // lengthen the fade: 50 ms after the start, t is 0.5. The cap at 1 makes the last tick
            // land on `to` before `then` runs.
            const double t = std::min(1.0, std::chrono::duration<double>(Clock::now() - start) /
                                               std::chrono::duration<double>(0.1));
            set_opacity(from + (to - from) * t);
            if (t < 1.0) return true;
            if (then) then();
            return false;
          },
          *this),
      16);
}
