/*
 * Lists the controls from a loaded copy of the registry: each class under CLSID that has a Control
 * subkey and a ProgID value becomes an entry, named by the class key's default value. On a load
 * failure the list is empty and `error` holds the message; on success `error` is left untouched.
 */
#include "registered_controls.h"

#include <com/registry.h>

#include <algorithm>

QList<RegisteredControl> registeredControls(QString* error)
{
    QList<RegisteredControl> out;
    com::reg::Tree tree;
    std::string message;
    if (FAILED(com::reg::load(tree, &message))) {
        *error = QString::fromStdString(message);
        return out;
    }
    for (const std::string& clsid : tree.subkeys("CLSID")) {
        const std::string key = "CLSID\\" + clsid;
        // Classes without a Control subkey are skipped, as are controls lacking a ProgID.
        if (!tree.exists(key + "\\Control"))
            continue;
        const auto progId = tree.string(key + "\\ProgID");
        if (!progId)
            continue;
        out.append({QString::fromStdString(*progId), QString::fromStdString(tree.string(key).value_or("")),
                    QString::fromStdString(clsid)});
    }
    // Sorting by program identifier gives the window's list a stable order.
    std::sort(out.begin(), out.end(),
              [](const RegisteredControl& a, const RegisteredControl& b) { return a.progId < b.progId; });
    return out;
}
