#pragma once
// The cloud storage library's classes made by name (ClassRegistry): the put
// task, which upload drafts archive. Called at start-up and by tests.
void registerCloudStorageClasses();
