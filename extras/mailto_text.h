#pragma once
// The one mail the collected addresses make: a "mailto:" text for the
// desktop's mail program.
#include <string>
#include <vector>

#include "app/email_collection.h"

namespace qht {

// "mailto:", then each address in the given order, joined by ";", the first
// copy recipient opening the "?cc=" part and the first blind copy the "&bcc="
// part (or "?bcc=" when no copy came before it). The characters that would end
// an address's part or start another one ("?", "&", "=", "#", "%") are
// percent-encoded, so that an address can only ever be an address.
std::string MailtoText(const std::vector<CollectedAddress>& entries);

}  // namespace qht
