#pragma once
// Builds the reference food file bvuninst.dlm from the USDA National Nutrient
// Database (Standard Reference, ASCII release): one FoodRecord per food of
// FOOD_DES.txt, in its order.
//
//   name     Long_Desc, cut to 65
//   serving  the food's first household measure of WEIGHT.txt with its grams,
//            "1 cup (227 g)", shortened so that it fits 35 and still names
//            the grams; "100 g" for a food without a measure
//   fat, carb, prot, cal
//            Lipid_Tot_(g), Carbohydrt_(g), Protein_(g), Energ_Kcal of
//            ABBREV.txt (per 100 g), scaled to the serving, each as the
//            5-character text that holds the value most precisely

#include "store/status.h"

#include <QString>
#include <string>

namespace store {

// The text of at most `width` characters whose numval is nearest to `value`
// (value >= 0): "123.5", ".0123", "12346", "1.2E5". Never a text that cuts
// digits off the whole part.
std::string fitNumberText(double value, std::size_t width);

// Reads the USDA files in `usdaDir` and writes the reference file to
// `outPath` (written beside and renamed over). `foods` receives the count.
Status buildReferenceFile(const QString& usdaDir, const QString& outPath, int* foods = nullptr);

} // namespace store
