#ifndef ASSETGEN_CATALOG_H
#define ASSETGEN_CATALOG_H

#include <functional>
#include <string>
#include <vector>

// One generated file: its path below the output folder, what it is, and
// the function that makes and writes it to a full path.
struct Asset
{
    std::string path;
    std::string what;
    std::function<bool(const std::string& file)> write;
};

// Every file the generator writes, in writing order.
std::vector<Asset> Catalog();

#endif
