// What the page shows when a part of it can't be loaded: no button, since
// only a reload can help.
export function FatalScreen({ heading, text }: { heading: string; text: string }) {
  return (
    <div class="fatal">
      <h1>{heading}</h1>
      <p>{text}</p>
    </div>
  );
}

/** A part of the page that had to be fetched did not arrive. */
export function LoadFailedScreen() {
  return <FatalScreen heading="This page could not load" text="Check your connection and reload the page." />;
}
