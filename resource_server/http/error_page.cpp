#include "resource_server/http/error_page.h"

namespace microdepot {

std::string BuildErrorPage(std::string_view statusText)
{
    // The literal is ASCII, so the page is UTF-8 as long as the status text is.
    std::string page;
    page.reserve(160 + 2 * statusText.size());
    page += "<html><head><title>";
    page += statusText;
    page += "</title></head><body bgcolor=\"white\"><center><h1>";
    page += statusText;
    page += "</h1></center><hr><center><i>Powered by 583v2/2.3.5</i></center></body></html>";
    return page;
}

} // namespace microdepot
