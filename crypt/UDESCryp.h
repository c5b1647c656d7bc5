#pragma once

#include <string>

std::string CryptHash(const std::string& password, const std::string& salt);
