// SPDX-License-Identifier: MIT
#include "frontends/web/frm317.h"

#include "frontends/web/controls.h"
#include "frontends/web/markup.h"
#include "layout/layout.h"

namespace page {

namespace {

// The page's own files and nothing else: no inline script or style, no other host. The module is
// compiled from the page's own file ('wasm-unsafe-eval'); the faces come inside the page's style
// sheet, as data.
constexpr std::string_view kSecurityPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self'; font-src 'self' data:; connect-src 'self'; manifest-src 'self'; "
    "worker-src 'self'; base-uri 'none'; form-action 'none'";

std::string rgb(layout::Rgb colour)
{
    return "rgb(" + std::to_string(colour.r) + " " + std::to_string(colour.g) + " "
        + std::to_string(colour.b) + ")";
}

std::string px(double pixels) { return windowLength(pixels); }

} // namespace

std::string pageMarkup(const Build &build)
{
    const std::string caption = escaped(layout::kCaption);
    std::string html = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta http-equiv=\"Content-Security-Policy\"" + attribute("content", kSecurityPolicy)
        + ">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html +=
        "<meta name=\"theme-color\"" + attribute("content", hexColour(layout::kBackColour)) + ">\n";
    html += "<title>" + caption + "</title>\n";
    html += "<link rel=\"stylesheet\" href=\"frm317.css\">\n";
    // The first view needs the style sheet alone, which holds the faces. The calculators are not
    // preloaded: asked for as early, they would compete with the first view (the first paint came
    // half as late again), and keys typed before they are there wait.
    html += "<script type=\"module\" src=\"main.js\"></script>\n";
    html += "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n";
    html += iconLinks(build.icons);
    html += "</head>\n<body>\n";
    // The window is busy until the calculators are attached (main.js). The caption heads the
    // page for assistive technology, as the title bar names the window.
    html += "<main id=\"frm317\" aria-busy=\"true\">\n";
    html += "<h1 class=\"caption\">" + caption + "</h1>\n";
    html += controlsMarkup(build.pictureDensities);
    html += "</main>\n</body>\n</html>\n";
    return html;
}

std::string pageStyle(const Build &build)
{
    const std::string back = rgb(layout::kBackColour);
    // A bevel of 1 + 1 pixels: black and white outside, dark and light of the colour inside.
    const auto bevel = [](int sign) {
        const std::string out = px(sign), in = px(2 * sign), outNeg = px(-sign),
                          inNeg = px(-2 * sign);
        return "inset " + outNeg + " " + outNeg + " black, inset " + out + " " + out
            + " white, inset " + inNeg + " " + inNeg + " rgb(128 64 64), inset " + in + " " + in
            + " rgb(255 176 176)";
    };

    std::string css = fontFaceRules(build.faces);
    // The window in the middle of the viewport, the orange around it, nothing to scroll.
    css += "html { background: " + back + "; }\n";
    css += "body { margin: 0; height: 100dvh; overflow: hidden; display: flex;"
           " align-items: center; justify-content: center; }\n";
    css += "#frm317 { --u: " + windowUnit()
        + "; position: relative; flex: none; width: " + px(layout::px(layout::kClientWidth))
        + "; height: " + px(layout::px(layout::kClientHeight))
        + "; overflow: hidden; background: " + back + "; color: black; }\n";
    // Every control at its place: boxes of the table's size, their text from the top.
    css += "#frm317 > * { position: absolute; box-sizing: border-box; margin: 0; padding: 0;"
           " border: 0; background: none; color: inherit; line-height: normal;"
           " white-space: pre; }\n";
    css += ".centre { text-align: center; }\n";
    // Nothing but the fields' text can be selected or dragged, as on the desktop.
    css += "#frm317 > :not(input) { user-select: none; }\n";
    // Fields: white with a thin grey frame, the text from the left; read-only ones alike.
    css += "#frm317 > input { padding: 0 " + px(2) + "; border: " + px(1)
        + " solid rgb(122 122 122); background: white; color: black; border-radius: 0; }\n";
    // Buttons: a flat panel of their colour, raised, sunken while pressed.
    css += "#frm317 > button { background: " + rgb(layout::kButtonColour)
        + "; color: black; box-shadow: " + bevel(1) + "; }\n";
    css += "#frm317 > button:active { box-shadow: " + bevel(-1) + "; }\n";
    // The caption is there for assistive technology only.
    css += ".caption { width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }\n";
    css += fontClassRules();
    css += controlsStyle();
    return css;
}

} // namespace page
