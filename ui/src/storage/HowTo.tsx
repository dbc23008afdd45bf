// The "How to" of adding a disk: where to mount it on the common platforms.
import type { ComponentChildren } from 'preact';

const C = ({ children }: { children: ComponentChildren }) => <code>{children}</code>;

export function HowTo() {
  return (
    <details class="how-to">
      <summary>How to</summary>
      <p>
        <strong>Docker.</strong> Bind the disk's mountpoint itself into the container, with <C>propagation: rslave</C>, recreate the
        container, and choose a folder under it here. Without mount propagation the recorder sees a disk that was unmounted and mounted
        again only after the container restarts.
      </p>
      <p>
        <strong>Synology.</strong> Create a shared folder in DSM, give the container's user read and write access to it, and add it to the
        container's volumes as above. A share on another NAS: mount it with File Station, Mount Remote Folder, then add that folder.
      </p>
      <p>
        <strong>Linux.</strong> Mount the disk by <C>UUID=</C> in <C>/etc/fstab</C> with <C>nofail</C>, and an NFS share with <C>hard</C>.
        Before mounting, make the empty mountpoint unwritable (<C>chmod 000</C>), so nothing is ever written underneath it while the disk is
        away. Folders under <C>/home</C> cannot be used.
      </p>
      <p>
        <strong>Windows.</strong> Use a local folder such as <C>D:\Torvena</C> or a network path such as <C>\\nas\cameras\torvena</C>. The
        recorder's service does not see drive letters a signed-in user mapped.
      </p>
      <p>
        <strong>Mac.</strong> A disk under <C>/Volumes</C> works while it is mounted. Mount a share for the whole computer: one mounted in
        Finder goes away when its user signs out.
      </p>
      <p>For the full steps, see the recorder's documentation, section "Recording storage", topic "Adding a disk or share".</p>
    </details>
  );
}
