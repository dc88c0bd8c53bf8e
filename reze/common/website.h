// The address behind the Website button: the `website=` entry of the
// program's settings file (brevalon/brevalon.conf in the user's configuration
// folder). When it is not set, the about page that ships with the program.
#pragma once

#include <QUrl>

QUrl websiteAddress();

// The `website=` entry alone, printed on the report; empty when it holds no
// address. A page on this computer means nothing on paper.
QUrl configuredWebsite();

// The about page: share/brevalon/about.html beside the installed program, or
// the copy in the build tree when the program runs from there.
QUrl aboutPage();
