// The address behind the Website button: the `website=` entry of the
// program's settings file (brevalon/brevalon.conf in the user's configuration
// folder). When it is not set, the about page that ships with the program.
#pragma once

#include <QUrl>

QUrl websiteAddress();

// The address printed on the report: the `website=` entry when it holds a
// web address; empty otherwise, as a page on this computer means nothing on
// paper.
QUrl printedWebsite();

// The about page: share/brevalon/about.html beside the installed program, or
// the copy in the build tree when the program runs from there.
QUrl aboutPage();
