// The page the console opens on until its sign-in and set-up screens exist.
export function StartPage() {
  return (
    <main class="start">
      <header class="start-bar">
        <span class="start-mark" aria-hidden="true" />
        <h1>Torvena</h1>
      </header>
      <section class="start-body">
        <p class="start-title">Recorder console</p>
        <p class="start-note">Open this console from a recorder to sign in.</p>
      </section>
    </main>
  );
}
