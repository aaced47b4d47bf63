/*
 * Makes the put task creatable by its name through ClassRegistry.
 */
#include "CloudStorageRegistration.h"

#include "ClassRegistry.h"
#include "CloudStoragePutTask.h"

void registerCloudStorageClasses() {
    ClassRegistry::registerClass<CloudStoragePutTask>("CloudStoragePutTask");
}
