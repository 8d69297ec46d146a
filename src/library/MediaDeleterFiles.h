#pragma once
// What the media deleter reads of the files around a take: the members an AS-02 bundle
// manifest lists, and whether a stored path names something below a drive's root that may be
// deleted at all.

#include <string>
#include <vector>

// The members of an AS-02 bundle manifest ("manifest.xml": Manifest/FileList, one child per
// member with its "Path" and "Role"), as stored paths: the manifest's folder, "\" and the member's
// path with "\" separators, in manifest order. Members without a role are not listed.
struct BundleMembers {
    std::vector<std::string> files;   // every role but "folder"
    std::vector<std::string> folders; // role "folder"
    // The first member path that would leave the bundle's folder (absolute, a drive, "..", or
    // empty); empty when every member stays inside.
    std::string outside;
};

// False when the manifest cannot be read or is not XML.
bool readBundleMembers(const std::string& manifest, BundleMembers& members);

// True when `path` ("E:\A\clip.mov", "E:\A\bundle\") is a drive letter's path with at least one
// name below the root and no "." or ".." among its names: deleting it cannot reach the drive's
// root or anything outside its folder.
bool isDeletableStoredPath(const std::string& path);
