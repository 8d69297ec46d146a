// The XML namespace table of the asset service's messages, which the SOAP runtime looks up by
// the global name "namespaces".
#include "AssetsPortBinding.nsmap"
